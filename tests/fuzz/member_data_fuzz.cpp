// The member script's answer as the club's web server may send it: any bytes.
#include "signon/member_data.h"
#include "wire/cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString body = kobanza::cp932::decode(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)kobanza::ParseMemberData(body);
    return 0;
}
