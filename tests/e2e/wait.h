#pragma once
// The tests' one wait: for something to happen, never longer than a bound.

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

// Polls `condition` every `interval` until it holds or the timeout passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = 20ms);
