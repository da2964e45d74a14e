#pragma once

// The faces the programs draw their windows in. The forms name the fonts of
// the old desktop (Arial, MS Sans Serif), mapped here to installed faces with
// the same metrics. A window laid out by Qt's layouts rather than in pixels
// (the job board) names the house's sans face too: left to the desktop's
// "sans-serif", a system whose only fonts are Liberation's draws it in the
// monospace face.
void substituteHouseFonts();

// Makes the house's sans face the application's font, at the size the
// desktop gives.
void useHouseSansFont();
