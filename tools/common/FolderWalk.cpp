#include "tools/dgr/PercursoDePastas.h"

#include "platform/runtime/NativeNames.h"
#include "tools/dgr/Diagnostico.h"
#include "tools/dgr/MotivoDeFalha.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

class Pasta {
public:
    explicit Pasta(const QByteArray& caminho) : m_dir(::opendir(caminho.constData())) {}
    ~Pasta()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    Pasta(const Pasta&) = delete;
    Pasta& operator=(const Pasta&) = delete;
    DIR* dir() const { return m_dir; }

private:
    DIR* m_dir;
};

struct Entradas {
    std::vector<QByteArray> arquivos;
    std::vector<QByteArray> subpastas;
};

QByteArray juntar(const QByteArray& pasta, const char* nome)
{
    QByteArray caminho = pasta;
    if (!caminho.endsWith('/'))
        caminho.append('/');
    caminho.append(nome);
    return caminho;
}

// Sorts a folder's entries into data files and subfolders; false when the
// folder cannot be read.
bool lerEntradas(const QByteArray& pasta, bool recursivo, Entradas& entradas, int& erro)
{
    const Pasta aberta(pasta);
    if (!aberta.dir()) {
        erro = errno;
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* entrada = ::readdir(aberta.dir());
        if (!entrada) {
            erro = errno;
            return erro == 0;
        }
        const char* nome = entrada->d_name;
        if (nome[0] == '.')
            continue;
        const bool dados = nomeDeArquivoDeDados(nome);
        if (!dados && !recursivo)
            continue;

        unsigned char tipo = entrada->d_type;
        if (tipo == DT_UNKNOWN || tipo == DT_LNK) {
            const QByteArray caminho = juntar(pasta, nome);
            struct stat info;
            if (::lstat(caminho.constData(), &info) != 0)
                continue;
            if (S_ISLNK(info.st_mode)) {
                // Only a link to an ordinary file counts, as the window program sees it.
                tipo = ::stat(caminho.constData(), &info) == 0 && S_ISREG(info.st_mode) ? DT_REG
                                                                                        : DT_LNK;
            } else {
                tipo = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
            }
        }
        if (tipo == DT_REG && dados)
            entradas.arquivos.emplace_back(nome);
        else if (tipo == DT_DIR && recursivo)
            entradas.subpastas.emplace_back(nome);
    }
}

void percorrer(const QByteArray& pasta, bool recursivo,
               const std::function<void(const QByteArray&)>& visitar, Diagnostico& diagnostico)
{
    Entradas entradas;
    int erro = 0;
    if (!lerEntradas(pasta, recursivo, entradas, erro)) {
        diagnostico.falha(NativeNames::decode(pasta), motivoDeFalha(erro));
        if (entradas.arquivos.empty() && entradas.subpastas.empty())
            return;
    }
    std::sort(entradas.arquivos.begin(), entradas.arquivos.end());
    for (const QByteArray& nome : entradas.arquivos)
        visitar(juntar(pasta, nome.constData()));
    entradas.arquivos = {};

    std::sort(entradas.subpastas.begin(), entradas.subpastas.end());
    for (const QByteArray& nome : entradas.subpastas)
        percorrer(juntar(pasta, nome.constData()), recursivo, visitar, diagnostico);
}

} // namespace

bool nomeDeArquivoDeDados(const char* nome)
{
    const std::size_t n = std::strlen(nome);
    return nome[0] != '.' && n > 4 && ::strcasecmp(nome + n - 4, ".dgr") == 0;
}

void percorrerPasta(const QString& pasta, bool recursivo,
                    const std::function<void(const QByteArray&)>& visitar, Diagnostico& diagnostico)
{
    percorrer(NativeNames::encode(pasta), recursivo, visitar, diagnostico);
}
