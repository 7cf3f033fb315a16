// Translation of Qt key events into the virtual-key codes and flags the key handlers work with.
#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_F6 = 0x75;
constexpr unsigned VK_F10 = 0x79;

// The virtual-key code of a Qt key; 0 for a key that has none.
unsigned VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
unsigned VirtualKeyFromEvent(const QKeyEvent& event);

// Shift, Ctrl and Alt of the event as kModShift | kModControl | kModAlt.
unsigned ModifierBits(Qt::KeyboardModifiers modifiers);

// Keys that go to the system (Alt held, Alt itself, F10) instead of the key-down and key-up handlers.
bool IsSystemKey(unsigned nChar, Qt::KeyboardModifiers modifiers);

// The flags word of a key message: scan code in bits 0-7, bit 14 when the key was already down,
// bit 15 on release.
unsigned KeyFlags(const QKeyEvent& event, bool wasDown, bool release);

} // namespace platform
