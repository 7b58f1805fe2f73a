#pragma once
// Types of the kit's tide and current results.

// Tide types.
enum : unsigned { HIGH_TIDE = 0, LOW_TIDE = 1, NOTIDE = 6 };

// Current types.
enum : unsigned { MAX_FLOOD = 0, MAX_EBB = 1, SLACK_BEFORE_FLOOD = 2, SLACK_BEFORE_EBB = 3, NOCURR = 8 };

// Current states of a rotary series.
enum : unsigned { FLOOD_CURRENT = 4, EBB_CURRENT = 5 };
