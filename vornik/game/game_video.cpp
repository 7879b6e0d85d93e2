// The game's pictures and its level set, made when the display opens (and again after a change
// of the display mode).

#include <mutex>

#include "game/game.h"
#include "game/layout.h"
#include "platform/os/files/resources.h"
#include "screens/keyed_surface.h"

namespace {

constexpr DWORD kLevelSetId = 153;
constexpr DWORD kTileStripId = 104;
constexpr DWORD kAppleId = 140;
constexpr DWORD kTitleId = 144;
constexpr DWORD kPadIds[4] = {149, 148, 146, 147};  // up, right, down and left lit
constexpr DWORD kMenuButtonId = 150;
constexpr DWORD kSoundOffId = 157;
constexpr DWORD kSoundOnId = 158;

constexpr char16_t kPicturesFailed[] = u"Could not load the game's pictures.";
constexpr char16_t kLevelSetFailed[] = u"Could not load the level set.";

}  // namespace

bool Game::UseLevelSet(std::vector<std::uint8_t> bytes, std::string* error) {
  LevelSet check;
  if (!check.Assign(bytes, error)) return false;
  customLevels_ = std::move(bytes);
  return true;
}

HRESULT Game::OnCreateVideo(CGapiDisplay&, HINSTANCE instance) {
  instance_ = instance;
  // The level set is read once and kept for the life of the game.
  if (rules_.Levels().Empty()) {
    std::lock_guard lock(rules_.Mutex());
    bool loaded = customLevels_.empty()
                      ? rules_.Levels().Assign(FindResourceBytes(instance, kLevelSetId, u"BIN"))
                      : rules_.Levels().Adopt(customLevels_);
    if (!loaded) {
      SetErrorText(kLevelSetFailed, E_FAIL);
      return E_FAIL;
    }
  }
  HRESULT status = CreatePictures(instance);
  if (FAILED(status)) {
    SetErrorText(kPicturesFailed, status);
    return status;
  }
  rules_.ShowFirstLevel();
  return S_OK;
}

HRESULT Game::CreatePictures(HINSTANCE instance) {
  HRESULT failure = S_OK;
  auto check = [&failure](HRESULT status) {
    if (FAILED(status) && SUCCEEDED(failure)) failure = status;
  };
  {
    // The playfield layers are drawn by panel actions on the window thread too.
    std::lock_guard lock(rules_.Mutex());
    PlayfieldPicture& picture = rules_.Picture();
    check(MakeKeyedBlank(picture.mapSurface, kPlayfieldPixels, kPlayfieldPixels));
    check(MakeKeyedBlank(picture.playfieldSurface, kPlayfieldPixels, kPlayfieldPixels));
    check(LoadKeyedImage(picture.tileStrip, instance, kTileStripId, kBinType));
    check(LoadKeyedImage(picture.appleImage, instance, kAppleId, kBinType));
    check(LoadKeyedImage(titlePicture_, instance, kTitleId, kBinType));
    check(MakeKeyedBlank(hudSurface_, kDisplayWidth, kHudHeight));
    hudShown_.reset();
    lastLayers_.reset();
    for (int i = 0; i < 4; ++i)
      check(LoadKeyedImage(padImages_[i], instance, kPadIds[i], kButtonsType));
    check(LoadKeyedImage(menuButtonImage_, instance, kMenuButtonId, kButtonsType));
    check(LoadKeyedImage(soundOffIcon_, instance, kSoundOffId, kButtonsType));
    check(LoadKeyedImage(soundOnIcon_, instance, kSoundOnId, kButtonsType));
    for (DWORD id = kFirstSnakeSprite; id <= kLastSnakeSprite; ++id) {
      check(LoadKeyedImage(picture.Sprite(id), instance, id, kSnakeType));
    }
  }
  return failure;
}
