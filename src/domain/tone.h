#pragma once

#include <cstdint>

// How a status reads at a glance, which the screens show in a colour: settled, part way, owing, or none of these.
enum class Tone : std::uint8_t { neutral, positive, caution, negative };
