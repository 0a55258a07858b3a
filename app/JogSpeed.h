#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The speeds of the menu "Скорость движения", in steps per second, and the choice kept between runs.
struct TJogSpeed
{
    std::uint32_t StepsPerSecond; // one step is one StepLength or AngleStep
    const char* Caption;          // the menu item's text in Russian, UTF-8; JogSpeedCaption translates it
};

inline constexpr std::array<TJogSpeed, 6> JogSpeeds = {{
    {16, QT_TRANSLATE_NOOP("JogSpeed", "16 шагов в секунду")},
    {32, QT_TRANSLATE_NOOP("JogSpeed", "32 шага в секунду")},
    {64, QT_TRANSLATE_NOOP("JogSpeed", "64 шага в секунду (по умолчанию)")},
    {128, QT_TRANSLATE_NOOP("JogSpeed", "128 шагов в секунду")},
    {256, QT_TRANSLATE_NOOP("JogSpeed", "256 шагов в секунду")},
    {1000, QT_TRANSLATE_NOOP("JogSpeed", "1000 шагов в секунду")},
}};

// The rate of the desktop the program was first made for, whose timers ticked 64 times a second.
constexpr std::uint32_t DefaultJogSpeed = 64;

// The stored speed; a missing value, or one that is not among JogSpeeds, gives DefaultJogSpeed.
std::uint32_t LoadJogSpeed();
// The speed's menu text in the interface's language.
QString JogSpeedCaption(const TJogSpeed& speed);
// Keeps the speed for the next run.
void SaveJogSpeed(std::uint32_t stepsPerSecond);
// The speed itself when JogSpeeds offers it, DefaultJogSpeed for any other.
std::uint32_t OfferedJogSpeed(std::uint32_t stepsPerSecond);
// The speed that a stored text stands for: one of JogSpeeds, or DefaultJogSpeed for anything else.
std::uint32_t JogSpeedFromText(const QString& text);
