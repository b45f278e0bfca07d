#pragma once
// HugePages: SDL's largest blocks (the screen, the backdrops' textures) mapped on their own, in huge pages.

// SDL clears every surface it makes, so each page of a texture the size of the screen is faulted in,
// zeroed and charged one 4 KiB page at a time: at start, most of the time its textures take. A block of
// at least two megabytes is mapped by itself, aligned so that the system can back it with 2 MiB pages
// where it allows them (transparent huge pages), and unmapped when freed, so its memory goes back at once.
// Smaller blocks stay with the C library's allocator. Call before SDL allocates anything; desktop only.
void UseHugePagesForLargeSdlBlocks();
