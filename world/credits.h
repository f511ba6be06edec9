// The game's name and its maker's address: the window's caption, the card at
// the journey's end and the overlay's credit line all take them from here.
#ifndef WORLD_CREDITS_H
#define WORLD_CREDITS_H

// Packagers put the game's own address here. The font has printable ASCII
// only; the ending's card has room for 26 characters a line (a build that
// breaks says so), and the overlay's bar for 54 from its credit's x.
inline constexpr char gameName[] = "Zorvo";
inline constexpr char gameAddress[] = "https://zorvo.example.org";

// The name and the address on one line, as the overlay's bottom bar shows
// them.
extern const char *const creditLine;

#endif
