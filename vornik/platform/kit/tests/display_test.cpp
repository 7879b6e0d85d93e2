#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/kit/gapidraw.h"
#include "platform/os/window/keys.h"
#include "platform/os/window/present.h"

namespace {

// Records the frames handed over and the points it is asked to map. Its mapping is a marker,
// not arithmetic: the real one belongs to the window and is tested with the window layout.
class RecordingSink : public FrameSink {
 public:
  void SubmitFrame(const std::uint16_t* pixels, int width, int height, int pitch) override {
    std::lock_guard<std::mutex> hold(lock_);
    frames_.emplace_back();
    for (int y = 0; y < height; ++y) {
      // Copied row by row because pitch may exceed width. The stored frame has no gaps, so pixel
      // (x, y) is at y * width + x.
      frames_.back().insert(frames_.back().end(), pixels + y * pitch, pixels + y * pitch + width);
    }
  }
  void WindowToDisplay(LONG& x, LONG& y) const override {
    asked_.push_back({x, y});
    x = kMappedX;
    y = kMappedY;
  }

  static constexpr LONG kMappedX = 77, kMappedY = -5;
  std::vector<std::vector<std::uint16_t>> frames_;
  // Mutable because WindowToDisplay is const and still has to record its input.
  mutable std::vector<POINT> asked_;

 private:
  std::mutex lock_;
};

class Display : public testing::Test {
 protected:
  void SetUp() override { AttachFrameSink(window_, &sink_); }
  // Detached before sink_ is destroyed with the fixture, so that no dangling pointer stays
  // attached.
  void TearDown() override { AttachFrameSink(window_, nullptr); }

  // A made-up value; it only has to be the same for AttachFrameSink and OpenDisplay.
  HWND window_ = reinterpret_cast<HWND>(0x1234);
  RecordingSink sink_;
  CGapiDisplay display_;
  CGapiSurface backBuffer_;
};

TEST_F(Display, FlipHandsTheBackBufferToTheWindow) {
  ASSERT_EQ(GD_OK, display_.SetDisplayMode(1));
  ASSERT_EQ(GD_OK, display_.OpenDisplay(window_, 0));
  ASSERT_EQ(GD_OK, display_.GetBackBuffer(&backBuffer_));
  ASSERT_EQ(240u, backBuffer_.GetWidth());
  ASSERT_EQ(320u, backBuffer_.GetHeight());
  RECT corner{230, 310, 240, 320};
  backBuffer_.FillRect(&corner, 0xFF, 0, nullptr);
  EXPECT_EQ(GD_OK, display_.Flip());
  ASSERT_EQ(1u, sink_.frames_.size());
  const auto& frame = sink_.frames_[0];
  ASSERT_EQ(240u * 320u, frame.size());
  // Pixel (239, 319) lies in the red corner, while (239, 309) is one row above it and still black.
  EXPECT_EQ(0xF800, frame[319 * 240 + 239]);
  EXPECT_EQ(0x0000, frame[309 * 240 + 239]);
}

TEST_F(Display, BackBufferIsLostOnceAfterResumeAndNothingIsShownWhileSuspended) {
  ASSERT_EQ(GD_OK, display_.OpenDisplay(window_, 0));
  ASSERT_EQ(GD_OK, display_.SuspendDisplay());
  // Flipping while suspended reports success, although the sink receives no frame.
  EXPECT_EQ(GD_OK, display_.Flip());
  EXPECT_TRUE(sink_.frames_.empty());
  ASSERT_EQ(GD_OK, display_.ResumeDisplay());
  // The loss is reported on the first Flip after resuming. The back buffer is then fetched again,
  // and the next Flip delivers the test's only frame.
  EXPECT_EQ(GDERR_BACKBUFFERLOST, display_.Flip());
  EXPECT_EQ(GD_OK, display_.GetBackBuffer(&backBuffer_));
  EXPECT_EQ(GD_OK, display_.Flip());
  EXPECT_EQ(1u, sink_.frames_.size());
}

TEST_F(Display, DeviceToLogicalUsesTheWindowsOwnMapping) {
  // Far from the marker 77, -5, so a point left unmapped would fail the checks below.
  POINT point{521, 613};
  EXPECT_EQ(GDERR_NOTOPEN, display_.DeviceToLogical(&point));
  EXPECT_TRUE(sink_.asked_.empty());
  ASSERT_EQ(GD_OK, display_.OpenDisplay(window_, 0));
  EXPECT_EQ(GD_OK, display_.DeviceToLogical(&point));
  ASSERT_EQ(1u, sink_.asked_.size());
  EXPECT_EQ(521, sink_.asked_[0].x);
  EXPECT_EQ(613, sink_.asked_[0].y);
  EXPECT_EQ(RecordingSink::kMappedX, point.x);
  EXPECT_EQ(RecordingSink::kMappedY, point.y);
  EXPECT_EQ(GDERR_INVALIDPARAMS, display_.DeviceToLogical(nullptr));
}

TEST_F(Display, FailsWithoutAWindowOrAnOpenDisplay) {
  EXPECT_EQ(GDERR_UNSUPPORTEDMODE, display_.SetDisplayMode(2));
  // No sink is attached to this handle. The failed open leaves the display closed, as the next
  // three calls confirm.
  EXPECT_EQ(GDERR_NOFRAMESINK, display_.OpenDisplay(reinterpret_cast<HWND>(0x999), 0));
  EXPECT_EQ(GDERR_NOTOPEN, display_.GetBackBuffer(&backBuffer_));
  EXPECT_EQ(GDERR_NOTOPEN, display_.Flip());
  EXPECT_EQ(GDERR_NOTOPEN, display_.CloseDisplay());
}

TEST_F(Display, BoundSurfaceStaysDrawableAfterClose) {
  ASSERT_EQ(GD_OK, display_.OpenDisplay(window_, 0));
  ASSERT_EQ(GD_OK, display_.GetBackBuffer(&backBuffer_));
  ASSERT_EQ(GD_OK, display_.CloseDisplay());
  // The surface holds its pixels through a shared_ptr, so closing the display must not take them
  // away; only flipping stops working.
  EXPECT_EQ(GD_OK, backBuffer_.FillRect(nullptr, 0xFFFFFF, 0, nullptr));
  EXPECT_EQ(GDERR_NOTOPEN, display_.Flip());
  EXPECT_TRUE(sink_.frames_.empty());
}

TEST(Input, KeyListHasTheEightCodesInOrder) {
  CGapiInput input;
  GDKEYLIST list{};
  EXPECT_EQ(GD_OK, input.OpenInput());
  EXPECT_EQ(GD_OK, input.GetKeyList(&list));
  EXPECT_EQ(GD_OK, input.CloseInput());
  // Matched by position with the array below, so both must keep the same order. A failure prints
  // the index.
  const DWORD expected[8] = {0x26, 0x28, 0x25, 0x27, 0xC1, 0xC2, 0xC3, 0xC4};
  const DWORD actual[8] = {list.vkUp, list.vkDown, list.vkLeft, list.vkRight,
                           list.vkA,  list.vkB,    list.vkC,    list.vkStart};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], actual[i]) << i;
  // Ties the list to the window's own key code: both must be 0xC2.
  EXPECT_EQ(kMenuKey, list.vkB);
  EXPECT_EQ(GDERR_INVALIDPARAMS, input.GetKeyList(nullptr));
}

}  // namespace
