// The arithmetic of the arc solving dialog: the rise of an arc over its
// chord, the central angle solved from chord and rise, and the angle button
// that shows a sweep.
#pragma once

// The angle buttons of the arc dialog; the last one stands for a typed angle.
inline constexpr int IDC_ARC_ANGLE_0 = 1053;
inline constexpr int IDC_ARC_ANGLE_45 = 1054;
inline constexpr int IDC_ARC_ANGLE_90 = 1055;
inline constexpr int IDC_ARC_ANGLE_180 = 1056;
inline constexpr int IDC_ARC_ANGLE_270 = 1057;
inline constexpr int IDC_ARC_ANGLE_TYPED = 1058;

// Rise of the arc over its chord: (length / 2) * tan(sweep / 4).
double ArcHeight(double length, double sweep);

// Solves the sweep from chord and rise. Refuses (false, sweep untouched) a
// chord that is not positive, a negative rise or a value that is not finite:
// those would give a sweep outside 0..2 pi or a full circle on no chord.
bool SolveArcSweep(double length, double height, double& sweep);

// The button showing sweep; only an exact match with an angle constant
// selects a fixed button.
int ArcAngleButton(double sweep);
