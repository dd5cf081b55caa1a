// How an error's message is shown to the user, the same in the window and on the command line.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// The error box's text for an error message: a full stop is appended when the message is not
// empty and its last byte, taken unsigned, sorts after '.'; so none follows ".", ")", "!" or a
// blank, and one follows a letter, a digit or any byte of a UTF-8 sequence.
std::string ErrorBoxText(std::string_view message);

}  // namespace vk
