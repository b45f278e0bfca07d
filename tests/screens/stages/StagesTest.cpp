// Filled in by the screen tests.
