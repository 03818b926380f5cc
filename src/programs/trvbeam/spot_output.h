// trvbeam --spots: one spot with its answer as one line of text, CSV or
// JSON Lines, written as it comes.
#pragma once

#include <chrono>
#include <string>

#include "model/spots/spot_answer.h"
#include "model/spots/spot_line.h"
#include "programs/trvbeam/beam_options.h"

namespace tarvek {

// The day a spot was made: its own date (sh/dx gives one), else today, or
// yesterday when its time of day is more than an hour ahead of now's.
std::chrono::sys_days SpotDay(const Spot& spot, std::chrono::sys_seconds now);

// CSV's head row (with its line end); text and JSON Lines have none.
std::string SpotHeadLine(AnswerFormat format);

// The spot's line, with its line end.
std::string SpotOutputLine(const Spot& spot, const SpotAnswer& answer, std::chrono::sys_days day, AnswerFormat format,
                           RangeUnit unit);

}  // namespace tarvek
