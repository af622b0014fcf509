// Any file name: the name rule ends, gives a title, and removes brackets only.
#include "exchange/MassImport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QString stripped = MassImport::withoutBrackets(name);
    if (stripped.size() > name.size())
        abort();
    const MassImport::Name parts = MassImport::nameParts(name);
    const QString file = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (parts.title.isEmpty() && !file.isEmpty())
        abort();
    if (parts.author != parts.author.trimmed() || parts.title.size() > file.size())
        abort();
    MassImport::kindOf(name);
    return 0;
}
