// The club's recognition of what a client sends: any bytes, one line.
#include "wire/client_lines.h"
#include "wire/cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kobanza::wire;
    const QString line = kobanza::cp932::decode(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const ClientLine recognised = RecogniseClientLine(line);
    (void)ParseLogin(line);
    (void)ParseTableEntry(line);
    (void)ParseTableEntry(recognised.argument);
    return 0;
}
