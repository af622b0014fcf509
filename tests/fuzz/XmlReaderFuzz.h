#pragma once

#include <cstddef>
#include <cstdint>

// Reads bytes as an exchange file through the import's reader and picture rule.
int fuzzXmlReader(const uint8_t *data, size_t size);
