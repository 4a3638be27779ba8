#pragma once

#include <cstdint>

// How a status reads at a glance, which the screens show in a colour: none of these, settled, part way or owing.
enum class Tone : std::uint8_t { neutral, positive, caution, negative };
