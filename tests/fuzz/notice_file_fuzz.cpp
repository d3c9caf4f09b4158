// The notice file as the club's web server may send it: any bytes.
#include "wire/cp932.h"
#include "wire/notice_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString body = kobanza::cp932::decode(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)kobanza::wire::ParseNotice(body);
    return 0;
}
