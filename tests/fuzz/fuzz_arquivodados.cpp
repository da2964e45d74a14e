// Feeds arbitrary bytes to the code that reads a data file written by anyone:
// the file as a whole, each of its slots and the text decoding underneath.
// Besides crashes and undefined behaviour it stops on a broken promise: the
// reading result must follow from the file's size alone, and a slot's text
// must encode back to exactly the bytes it was read from.

#include "data/ArquivoDados.h"
#include "data/RegistroCliente.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/Windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void check(bool promiseHeld)
{
    if (!promiseHeld)
        std::abort();
}

void writeWhole(const QByteArray& path, const uint8_t* data, size_t size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        check(n > 0);
        done += size_t(n);
    }
    ::close(fd);
}

// The bytes a slot's text was read from: at most W of them, ending before a zero.
QByteArray slotValueBytes(const uint8_t* record, const DescricaoSlot& slot)
{
    const char* chars = reinterpret_cast<const char*>(record + slot.deslocamento + 1);
    const int length =
        record[slot.deslocamento] < slot.largura ? record[slot.deslocamento] : slot.largura;
    const void* zero = std::memchr(chars, 0, length);
    return QByteArray(chars, zero ? static_cast<const char*>(zero) - chars : length);
}

void decodeDirectly(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = Windows1252::decode(bytes);
    check(text.size() == bytes.size());
    check(Windows1252::encode(text) == bytes);
}

void readAsDataFile(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    check(dir.isValid());
    static const QString path = dir.filePath(QStringLiteral("entrada.DGR"));
    writeWhole(QFile::encodeName(path), data, size);

    TRegistroCliente record;
    std::memset(&record, 0x5A, sizeof record);
    bool read = false;
    try {
        read = LerArquivo(path, record);
    } catch (const EInOutError&) {
        check(size > 0 && size < kTamanhoRegistro);
        return;
    }
    check(read == (size >= kTamanhoRegistro));
    if (!read)
        return;
    check(std::memcmp(&record, data, kTamanhoRegistro) == 0);
    for (int i = 0; i < kNumeroSlots; ++i) {
        const QString text = textoDoSlot(record, i);
        check(text.size() <= kSlots[i].largura);
        check(Windows1252::encode(text) == slotValueBytes(data, kSlots[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    decodeDirectly(data, size);
    readAsDataFile(data, size);
    return 0;
}
