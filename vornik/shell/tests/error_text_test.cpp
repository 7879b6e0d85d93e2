/*
 * Checks the message SetErrorText keeps for a text and a status, first through a table of single
 * calls and then through repeated and overlong ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "shell/tests/shell_fixture.h"

namespace {

struct ErrorCase {
  const char16_t* text;
  std::uint32_t status;
  const char16_t* expected;
  HRESULT result;
};

TEST(SetErrorText, FollowsItsFourRules) {
  // A null text fails whatever the status. Two display statuses replace the given text, zero
  // leaves it alone, and the others add a line in lower-case hex without padding, so 8 reads 0x8.
  const ErrorCase cases[] = {
      {nullptr, 0, u"Invalid error code description.", E_FAIL},
      {nullptr, 0x80004005u, u"Invalid error code description.", E_FAIL},
      {u"Could not open display.", 0xC8660120u,
       u"This application requires a 16-bit Pocket PC or Smartphone.", S_OK},
      {u"Could not open display.", 0xC8660130u,
       u"Missing or incorrect file: \"gx.dll\". Please copy this file to the \\windows folder "
       u"on this device.",
       S_OK},
      {u"Could not open display.", 0, u"Could not open display.", S_OK},
      {u"Could not open display.", 0x80004005u, u"Could not open display.\nError code=0x80004005.",
       S_OK},
      {u"Could not change display mode.", 0xC86600F0u,
       u"Could not change display mode.\nError code=0xc86600f0.", S_OK},
      {u"Could not create primary thread.", 8, u"Could not create primary thread.\nError code=0x8.",
       S_OK},
  };
  for (const ErrorCase& c : cases) {
    // A new shell for each case, so no text is left over from the one before.
    RecordingShell shell;
    EXPECT_EQ(shell.SetErrorText(c.text, static_cast<HRESULT>(c.status)), c.result);
    EXPECT_EQ(std::u16string_view(shell.ErrorText()), std::u16string_view(c.expected));
  }
}

TEST(SetErrorText, LaterCallReplacesAndLongTextIsCut) {
  RecordingShell shell;
  shell.SetErrorText(u"First.", 0);
  shell.SetErrorText(u"Second.", 0);
  EXPECT_EQ(std::u16string_view(shell.ErrorText()), u"Second.");

  char16_t longText[400];
  std::fill(std::begin(longText), std::end(longText), u'x');
  longText[399] = 0;
  // E_FAIL would add an error code line, but the 399 units already overfill the buffer. Only x may
  // remain, with one unit of kShellTextLength left for the terminator.
  shell.SetErrorText(longText, E_FAIL);
  std::u16string_view kept(shell.ErrorText());
  EXPECT_EQ(kept.size(), kShellTextLength - 1);
  EXPECT_EQ(kept.find_first_not_of(u'x'), std::u16string_view::npos);
}

}  // namespace
