#pragma once

#include "tests/dgr/ArquivosDeTeste.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Writes bytes under a native path, so a name that is not UTF-8 reaches the
// disk as its own bytes.
inline bool gravarNativo(const QByteArray& caminho, const QByteArray& bytes, int flags = O_TRUNC)
{
    const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

// A shop's folder as the tests meet it: jobs with dates typed in the forms
// people use, a job without a ceremony, an empty, a damaged and a longer file,
// a name from an old disk, files that are no data files and a subfolder.
struct PastaDeTeste {
    QTemporaryDir dir;
    QByteArray raiz = dir.path().toLocal8Bit();

    QByteArray caminho(const QByteArray& nome) const { return raiz + '/' + nome; }

    // The toolkit's clean-up cannot reach a name that is not UTF-8.
    ~PastaDeTeste() { ::unlink(caminho(kNomeAntigo).constData()); }
    static constexpr const char* kNomeAntigo = "Jo\xe3na.DGR";

    void criar()
    {
        gravarNativo(caminho("hoje.DGR"),
                     bytesDoRegistro({{"Nome", QStringLiteral("João da Silva")},
                                      {"Servico", QStringLiteral("Convite de Casamento")},
                                      {"Contato", QStringLiteral("(11) 5555-1234")},
                                      {"DataCerimonia", QStringLiteral("10/06/2025")},
                                      {"Horario", QStringLiteral("19h30")},
                                      {"Local", QStringLiteral("Igreja Matriz")}}));
        gravarNativo(caminho("semana.dgr"),
                     bytesDoRegistro({{"Nome", QStringLiteral("MARIA CONCEIÇÃO")},
                                      {"DataCerimonia", QStringLiteral("13-6-25")},
                                      {"Noiva", QStringLiteral("Ana Lúcia")}}));
        gravarNativo(caminho("depois.Dgr"),
                     bytesDoRegistro({{"Nome", QStringLiteral("Pedro Álvares")},
                                      {"DataCerimonia", QStringLiteral("2.1.2026")}}));
        gravarNativo(caminho("passado.DGR"),
                     bytesDoRegistro({{"Nome", QStringLiteral("Beatriz")},
                                      {"DataCerimonia", QStringLiteral(" 9/6/2025 ")}}));
        gravarNativo(caminho("ilegivel.DGR"),
                     bytesDoRegistro({{"Nome", QStringLiteral("Carlos")},
                                      {"DataCerimonia", QStringLiteral("31/02/2025")}}));
        gravarNativo(caminho("cartao.DGR"),
                     bytesDoRegistro({{"Nome", QStringLiteral("Gráfica Ômega")},
                                      {"CartaoNome", QStringLiteral("Tipografia")}}));
        gravarNativo(caminho("vazio.DGR"), QByteArray());
        gravarNativo(caminho("danificado.DGR"), QByteArray(700, 'x'));
        gravarNativo(caminho("longo.DGR"),
                     bytesDoRegistro({{"Nome", QStringLiteral("Longo")},
                                      {"DataCerimonia", QStringLiteral("20/06/2025")}}) +
                         QByteArray(88, '\x7f'));
        // "Joana" from an old disk: the name's "ã" is the Windows-1252 byte.
        gravarNativo(caminho(kNomeAntigo),
                     bytesDoRegistro({{"Nome", QStringLiteral("Joana")},
                                      {"DataCerimonia", QStringLiteral("11/06/2025")}}));
        gravarNativo(caminho("notas.txt"), "não é um arquivo de dados");
        gravarNativo(caminho(".oculto.DGR"), bytesDoRegistro({{"Nome", QStringLiteral("x")}}));
        ::mkdir(caminho("sub").constData(), 0755);
        gravarNativo(caminho("sub/fundo.DGR"),
                     bytesDoRegistro({{"Nome", QStringLiteral("Subpasta")},
                                      {"DataCerimonia", QStringLiteral("12/06/2025")}}));
    }
};

// "Today" for every test: a Tuesday, so the week's marks reach Monday.
inline QDate hojeDeTeste()
{
    return QDate(2025, 6, 10);
}
