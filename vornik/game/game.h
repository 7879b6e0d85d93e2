#pragma once
// The one game object: the shell's hooks filled in with the rules of the game and its panels.
// Its field groups are the rules' state (grid, snake, counters, level set and playfield layers),
// the panel stack, the HUD's pictures and the title picture's timing.
//
// Threads: steps, the HUD and the title run on the frame thread; keys, taps and panel actions on
// the window thread. The panel stack has its own re-entrant lock, which may be held while the
// rules lock is taken but never the other way round. A step and the box it opens, and an input
// with everything it does (a panel closed and the action that follows it), each run under both
// locks, so neither thread ever sees the other half-way: no step between a closed box and its
// action, and no key or tap between a crash and its box.

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/game_snapshot.h"
#include "rules/game_rules.h"
#include "screens/panel_stack.h"
#include "shell/game_shell.h"

class Game : public GameShell, private RulesEffects {
 public:
  explicit Game(const ShellConfig& config);
  ~Game() override;

  // Replaces the built-in level set; call before OnCreateVideo. The bytes are checked for a
  // count and enough maps; false (with the reason) leaves the built-in set in use.
  bool UseLevelSet(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

  HRESULT OnInitSystem() override;
  HRESULT OnCreateVideo(CGapiDisplay& display, HINSTANCE instance) override;
  HRESULT OnFrame(CGapiSurface& backBuffer, DWORD frameFlags) override;
  // Keys as the window delivers them; with menu keys their repeats too: a key that goes down
  // again before it came up is the keyboard repeating it, and only a moving choice takes one.
  HRESULT OnKeyDown(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnKeyUp(DWORD key, GDKEYLIST& keyList) override;
  HRESULT OnStylusDown(LONG x, LONG y) override;
  HRESULT OnStylusMove(LONG x, LONG y) override;
  HRESULT OnStylusUp(LONG x, LONG y) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // Menu keys: the title, the menus and the boxes answer keys too (off by default, as on the
  // handheld, where no key closes a panel). Set before the game runs.
  void UseMenuKeys(bool on);
  bool MenuKeys() const { return menuKeys_; }
  // The handheld's key a desktop key stands for: with menu keys, the gamepad's B is the menu key.
  DWORD KeyMeant(DWORD key, const GDKEYLIST& keyList) const;
  // Whether the key being handled on this thread is the menu-key press the desktop makes up when
  // the window loses the keyboard: it pauses a running game and does nothing on a panel, with
  // menu keys as without.
  static bool KeyFromFocusLoss();

  // Steers by a tap on the playfield or the HUD's pad; only while a game runs and no panel is open.
  void SteerByStylus(LONG x, LONG y);

  // The course of a game, at the current tick.
  void StartNewGame(std::int32_t difficulty);
  void StartLevel(std::int32_t level);
  void AdvanceLevel();
  void StepGame();
  void TickAppleTimer();
  // Steps when due and nothing holds the game still; what OnFrame runs first.
  void StepIfDue(DWORD now);
  void SaveGame();
  void LoadSavedGame();

  // Panels.
  void ShowMainMenu();
  void ShowDifficultyChoice();
  void ShowMessage(std::u16string_view text, PanelKind kind);
  void LockPanels() { panels_.Lock(); }
  void UnlockPanels() { panels_.Unlock(); }
  void PushPanel(std::unique_ptr<Panel> panel);
  Panel* TopmostPanel() { return panels_.Topmost(); }
  void CloseTopPanel() { panels_.CloseTop(); }
  bool PanelShowing() const { return panels_.Showing(); }
  bool MainMenuBeingBuilt() const { return menuBeingBuilt_; }

  // Sounds and theme rewards.
  void PlayGameSound(DWORD waveId) override;
  void WriteThemeReward();
  void WriteResourceToFile(DWORD themeId, const std::u16string& fileName);

  // Settings the player changes.
  std::int32_t HighScore() const { return rules_.HighScore(); }
  bool SoundOff() const { return soundOff_ != 0; }
  void SetSoundOff(bool off);

  // The title picture: shown from construction for 3000 ms or until a tap.
  bool TitleShowing() const { return titleShowing_; }
  void EndTitleSoon() { titleStartTick_ = 0; }

  GameRules& Rules() { return rules_; }
  const GameRules& Rules() const { return rules_; }
  HINSTANCE Instance() const { return instance_; }

  // A copy of the whole visible state; takes both locks in turn.
  GameSnapshot Snapshot() const;
  // Told of every sound played and theme file written; null for nobody.
  void SetEventListener(GameEvents* listener) { listener_ = listener; }

  // Whether the last frame left the screen as it was, its layers unchanged (frame thread).
  bool ScreenLeftAsItWas() const { return screenLeft_; }

  // Touch areas of the HUD strip, screen pixels, right and bottom exclusive.
  static constexpr RECT kPadArea{95, 260, 145, 310};
  static constexpr RECT kMenuButtonArea{180, 260, 230, 285};
  static constexpr RECT kSoundSwitchArea{210, 290, 230, 310};

 protected:
  // A game that keeps the rules' values elsewhere than in the settings table (the demo's).
  Game(const ShellConfig& config, GameStore& store);
  void WriteThemeReward(std::int32_t finishedLevel) override;
  // Ends the game in play without a trace (no panel, no counts, nothing stored) and goes on as
  // the program starts: the title while it shows, else the main menu without a game.
  void DropGame();

 private:
  // What a panel button does once lifted on, or pressed with a key.
  void ActOnPanelButton(PanelKind kind, DWORD id);
  // Whether the key being handled is the player's own for the title and the panels.
  bool PlayersKey() const;
  // Opens the panel a step asked for, once the rules lock is released.
  void ShowRulesMessage(RulesMessage message);
  HRESULT CreatePictures(HINSTANCE instance);
  // The strip under the playfield: apple-time bar, counts, pad, Menu button and sound icon.
  void DrawHud(DWORD now);

  // Both locks, taken in their order for one scope.
  class BothLocks {
   public:
    explicit BothLocks(const Game& game);
    ~BothLocks();
    BothLocks(const BothLocks&) = delete;
    BothLocks& operator=(const BothLocks&) = delete;

   private:
    const Game& game_;
  };

  mutable PanelStack panels_;
  GameRules rules_;
  std::vector<std::uint8_t> customLevels_;
  std::atomic<HINSTANCE> instance_{nullptr};  // set again by a display mode change

  CGapiSurface titlePicture_;
  CGapiSurface hudSurface_;
  std::array<CGapiSurface, 4> padImages_;
  CGapiSurface menuButtonImage_;
  CGapiSurface soundOffIcon_;
  CGapiSurface soundOnIcon_;
  // What the HUD surface shows, so that a frame with the same values leaves it as it is (the
  // frame thread's; none until it is first drawn on new surfaces).
  struct HudValues {
    bool barShown;
    LONG barWidth;
    std::int32_t lives, applesLeft, level, score, highScore, requestedDirection;
    bool soundOff;
    bool operator==(const HudValues&) const = default;
  };
  std::optional<HudValues> hudShown_;
  std::uint32_t hudDraws_ = 0;

  // What a frame draws the screen from: the screen and each layer's count of drawings. The
  // playfield and HUD layers cover the whole screen with opaque pixels, so the picture depends
  // on the layers alone: a frame of the same layers as the last one drawn would paint the very
  // same picture again, and leaves the screen as it is. The frame thread's; none after new
  // surfaces.
  struct FrameLayers {
    const std::uint16_t* screen = nullptr;
    LONG pitch = 0;
    std::uint32_t playfieldDraws = 0, hudDraws = 0;
    bool title = false;
    unsigned panelComposition = 0;  // the top panel's (0: none)
    LONG panelX = 0, panelY = 0;
    bool operator==(const FrameLayers&) const = default;
  };
  std::optional<FrameLayers> lastLayers_;
  bool screenLeft_ = false;

  std::atomic<bool> menuBeingBuilt_{false};
  std::atomic<bool> titleShowing_{true};
  std::atomic<DWORD> titleStartTick_{0};
  std::atomic<std::int32_t> soundOff_{0};
  std::atomic<GameEvents*> listener_{nullptr};
  std::atomic<bool> menuKeys_{false};
  std::bitset<256> heldKeys_;  // under the panel lock; key codes are bytes
};
