// The link rules: any text is normalised without fault, normalising twice
// changes nothing, and a valid link's normal form is valid too.
#include "workspace/LinkInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString normalized = LinkInput::normalizedLinkInput(text);
    if (LinkInput::normalizedLinkInput(normalized) != normalized)
        std::abort();
    if (LinkInput::isValidLinkInput(text) && !LinkInput::isValidLinkInput(normalized))
        std::abort();
    return 0;
}
