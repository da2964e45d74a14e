#include "bench/BenchFolders.h"

#include "data/RegistroCliente.h"

#include <QDate>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void criarArquivoDeCliente(const QByteArray& nome, int n, FormaDaPasta forma)
{
    static const char* const nomes[] = {"João da Silva", "Maria Conceição", "José, \"Zé\" Souza",
                                        "Ana Lúcia Araújo"};
    const QDate hoje = QDate::currentDate();
    TRegistroCliente r;
    std::memset(&r, 0, sizeof r);
    gravarTextoNoSlot(r, SlotNome, QString::fromUtf8(nomes[n % 4]));
    gravarTextoNoSlot(r, SlotEndereco, QStringLiteral("Rua das Acácias, %1").arg(n));
    gravarTextoNoSlot(r, SlotCidade, QStringLiteral("São Paulo"));
    gravarTextoNoSlot(r, SlotContato, QStringLiteral("(11) 5555-%1").arg(n % 10000));
    gravarTextoNoSlot(r, SlotServico, QStringLiteral("Convite de casamento"));
    gravarTextoNoSlot(r, SlotNoiva, QStringLiteral("Noiva número %1").arg(n));
    // A year of jobs around today, half of them still to come or all: the
    // board opens on the coming ones, so they are sorted and shown.
    const int dia = forma == FormaDaPasta::MetadePassada ? n % 365 - 182 : n % 365;
    gravarTextoNoSlot(r, SlotDataCerimonia,
                      hoje.addDays(dia).toString(QStringLiteral("dd/MM/yyyy")));
    gravarTextoNoSlot(r, SlotHorario, QStringLiteral("%1:30").arg(9 + n % 12));
    gravarTextoNoSlot(r, SlotLocal, QStringLiteral("Igreja Matriz"));
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, &r, sizeof r) != ssize_t(sizeof r)) {
        std::perror(nome.constData());
        std::exit(1);
    }
    ::close(fd);
}

void criarArquivosDeClientes(const QByteArray& pasta, int quantos, FormaDaPasta forma)
{
    for (int n = 0; n < quantos; ++n)
        criarArquivoDeCliente(pasta + "/c" + QByteArray::number(n) + ".DGR", n, forma);
}
