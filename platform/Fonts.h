// Fonts by the face names the game asks for, mapped onto the faces this system has.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Maps the requested Japanese and heavy faces onto installed ones. Idempotent.
void InstallFontSubstitutions();

// A font of tenths/10 points at dpiY pixels per logical inch, sized by its character height
// (MulDiv(dpiY, tenths, 720) pixels, rounded). "Arial Black" comes out as the heaviest weight.
QFont CreatePointFont(const QString& face, int tenths, int dpiY);

// a * b / c rounded half away from zero, as the system's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);

} // namespace platform
