#pragma once
// Gradient noise for the cloth's wind. Values lie roughly in -1 .. 1 and vary smoothly, with
// zero at every integer lattice point. Main thread only.

// Fills the tables from the engine's random generator; only the first call of a run does
// anything. Noise1 and Noise3 call it themselves when nobody did.
void NoiseInit();

float Noise1(float x);
float Noise3(float x, float y, float z);
