// libFuzzer entry for the import's reader; built with -DVORELIS_FUZZ=ON (see README).
#include "XmlReaderFuzz.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The picture readers are plugins: they need an application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzXmlReader(data, size);
}
