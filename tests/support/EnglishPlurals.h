#pragma once

// The program's English plural forms ("1 application", "2 applications"), as
// the window loads them under every language, for tests that read its texts.
namespace EnglishPlurals {
// False when the build's vantorelle_en.qm is missing.
bool install();
} // namespace EnglishPlurals
