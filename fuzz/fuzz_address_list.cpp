// Adressliste.xml fuzz target: any bytes as the address list, read as the address-list window and
// the fleet readout read it; a list that was read must write and read back to the same entries.
#include <cstdlib>

#include "core/module/AddressList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<TIPAdressen> entries;
    if (!AddressList::Parse(bytes, entries)) return 0;
    QList<TIPAdressen> again;
    if (!AddressList::Parse(AddressList::Bytes(entries), again) || again != entries) std::abort();
    return 0;
}
