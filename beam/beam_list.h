// BeamList: one run of the beam engine with the output of a main-menu choice.
#pragma once

// 1 the screen listing, 2 the printed listing, 3 the prefix lookup; any
// other choice does nothing. Each run starts its output's state afresh; the
// printed listing's job goes to the printer when the run ends. A station
// file that cannot serve is refused on a screen of its own, before any row.
void BeamList(int choice);
