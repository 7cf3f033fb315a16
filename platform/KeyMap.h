// Translation of Qt key events into the virtual-key codes and flags the key handlers work with.
#pragma once

#include <Qt>

#include "res/VirtualKeys.h"

class QKeyEvent;

namespace platform {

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
