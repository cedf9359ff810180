#pragma once

// Names the program writes in more than one place, as UTF-8.

// The settings file's keys, all in its one section (TSettings).
namespace settings {
constexpr char kScheme[] = "编码方案";
constexpr char kHintMode[] = "提示方式";
constexpr char kPickMode[] = "选题方式";
constexpr char kCharacters[] = "显示汉字";
constexpr char kCharactersOnly[] = "只看汉字";
constexpr char kMenuOpened[] = "已打开菜单"; // "1" once the learner has opened the menu
constexpr char kFocus[] = "专项";
constexpr char kFocusParts[] = "专项声韵";
constexpr char kPractice[] = "练习内容";
constexpr char kText[] = "文章";
constexpr char kTextPlace[] = "文章位置";
} // namespace settings

// The program's name and version, as the About box and --version show them.
constexpr char kVersion[] = "Morvaunt 0.1 20090412";

// What the record names as the key pressed when the learner asked for the answer (Tab) instead of
// a wrong key: a miss of the slot, but no key taken for the right one, so no confusion of keys.
constexpr char kAnswerAsked = '\t';

// How the next key is lit, as the record keeps it: at once, after two seconds without a key, or
// only after a wrong key.
enum THintMode { hmImmediate = 0, hmDelayed = 1, hmAfterMiss = 2 };
