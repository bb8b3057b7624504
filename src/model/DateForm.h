#pragma once

// How a document writes dates.
enum class DateForm {
    iso8601Utc,       // "2024-03-05T14:07:09Z", whole seconds, the only form read back
    referenceSeconds, // a number of seconds since 2001-01-01T00:00:00Z
};
