// The texts that name the program's maker: the by-line and notice of the
// title and closing screens, the closing notice's address lines and the
// printed cover page. The maker is the project itself; README.DOC says more.
#pragma once

#include <array>
#include <string_view>

namespace tarvek {

// Lines 2 to 6 of the title screen and the closing notice (rows 4 to 8),
// at most 21 characters each: a by-line of two lines and a notice of three.
inline constexpr std::array<std::string_view, 5> MakerLines = {
    "by the TARVEK project", "for radio amateurs", "Free software:", "pass it on freely", "see README.DOC",
};

// Lines 13 to 15 of the closing notice, where contributions go (at most 22
// characters each); they end the sentence "Please send contributions to:".
inline constexpr std::array<std::string_view, 3> ContributionLines = {
    "the TARVEK project, as",
    "changes to its source",
    "(see README.DOC).",
};

// Lines 17 to 20 of the printed cover page.
inline constexpr std::array<std::string_view, 4> CoverMakerLines = {
    "by the TARVEK project",
    "a beam heading calculator for radio amateurs",
    "free software: pass it on freely",
    "see README.DOC for more information",
};

}  // namespace tarvek
