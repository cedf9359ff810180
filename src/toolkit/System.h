#pragma once

// The desktop's alert sound, played without waiting for it to end.
void Beep();
// Seeds the random generator from the low 32 bits of a high-resolution clock.
void Randomize();
// A number from 0 to n - 1, each with the same chance; 0 when n is 0.
int Random(int n);
