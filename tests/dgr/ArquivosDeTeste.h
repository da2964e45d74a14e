#pragma once

#include "data/RegistroCliente.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <cstring>

// Client files for the tests, written byte for byte as the window program
// stores them: slots not named are empty.
using Textos = QList<QPair<const char*, QString>>;

inline QByteArray bytesDoRegistro(const Textos& textos)
{
    TRegistroCliente registro;
    std::memset(&registro, 0, sizeof registro);
    for (const auto& [slot, texto] : textos) {
        for (int i = 0; i < kNumeroSlots; ++i) {
            if (std::strcmp(kSlots[i].nome, slot) == 0)
                gravarTextoNoSlot(registro, i, texto);
        }
    }
    return QByteArray(reinterpret_cast<const char*>(&registro), sizeof registro);
}

inline bool gravarBytes(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(caminho.section(QLatin1Char('/'), 0, -2));
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size();
}

inline bool gravarRegistro(const QString& caminho, const Textos& textos)
{
    return gravarBytes(caminho, bytesDoRegistro(textos));
}
