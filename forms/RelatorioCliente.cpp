#include "forms/RelatorioCliente.h"

#include "platform/widgets/TPrinter.h"

namespace RelatorioCliente {

namespace {

Parte rotulo(const char16_t* texto)
{
    return {Parte::Literal, QString::fromUtf16(texto)};
}
Parte campo(const char* nome)
{
    return {Parte::Campo, QString::fromLatin1(nome)};
}

} // namespace

const QList<Linha>& linhas()
{
    // Every space inside the labels is printed.
    static const QList<Linha> tabela = {
        {0, {rotulo(u"CONTROLE DE CLIENTES E SERVIÇOS")}},
        {75, {rotulo(u"-  DADOS DO CLIENTE  -")}},
        {40, {rotulo(u"NOME:  "), campo("Edit1")}},
        {35, {rotulo(u"ENDEREÇO:  "), campo("Edit2")}},
        {35,
         {rotulo(u"CIDADE:  "), campo("Edit3"), rotulo(u"      UF:  "), campo("Edit4"),
          rotulo(u"      CEP:  "), campo("Edit5")}},
        {35, {rotulo(u"TELEFONE / FAX / E-MAIL:  "), campo("Edit6")}},
        {35, {rotulo(u"SERVIÇO SOLICITADO:")}},
        {20, {campo("ComboBox1")}},
        {35, {rotulo(u"VALOR DO ORÇAMENTO / INFORMAÇÕES:")}},
        {20, {campo("Edit8")}},
        {35, {rotulo(u"INFORMAÇÕES ADICIONAIS:")}},
        {20, {campo("Edit9")}},
        {70, {rotulo(u"-  CONVITES  -")}},
        {40, {rotulo(u"MODELO:   "), campo("Edit20")}},
        {35, {rotulo(u"NOIVA:  "), campo("Edit11")}},
        {35, {rotulo(u"ENDEREÇO:  "), campo("Edit12")}},
        {35, {rotulo(u"NOME DOS PAIS:  "), campo("Edit13")}},
        {40, {rotulo(u"NOIVO:  "), campo("Edit14")}},
        {35, {rotulo(u"ENDEREÇO:  "), campo("Edit15")}},
        {35, {rotulo(u"NOME DOS PAIS:  "), campo("Edit16")}},
        {40, {rotulo(u"CERIMÔNIA:")}},
        {20, {rotulo(u"DATA:  "), campo("Edit17"), rotulo(u"        HORÁRIO:  "), campo("Edit18")}},
        {25, {rotulo(u"LOCAL:  "), campo("Edit19")}},
        {70, {rotulo(u"-  CARTÕES / ETIQUETAS  -")}},
        {40, {rotulo(u"NOME:  "), campo("Edit21")}},
        {35, {rotulo(u"DESCRIÇÃO:  "), campo("Edit22")}},
        {35, {rotulo(u"ENDEREÇO COMPLETO:")}},
        {20, {campo("Edit23")}},
        {35, {rotulo(u"PROPAGANDA:  "), campo("Edit27")}},
        {35, {rotulo(u"TELEFONE / FAX / E-MAIL:  "), campo("Edit24")}},
        {35, {rotulo(u"INFORMAÇÕES ADICIONAIS (IDENTIDADE, CPF, ETC.):")}},
        {20, {campo("Edit28")}},
    };
    return tabela;
}

QStringList textos(const Campos& campos)
{
    QStringList resultado;
    resultado.reserve(linhas().size());
    for (const Linha& linha : linhas()) {
        QString texto;
        for (const Parte& parte : linha.partes)
            texto += parte.tipo == Parte::Literal ? parte.texto : campos.value(parte.texto);
        resultado.append(texto);
    }
    return resultado;
}

QList<Posicao> posicoes(int alturaLetra, int alturaPagina)
{
    QList<Posicao> resultado;
    resultado.reserve(linhas().size());
    Posicao atual{0, YInicial};
    resultado.append(atual);
    for (qsizetype i = 1; i < linhas().size(); ++i) {
        atual.y += alturaLetra + linhas()[i].espaco;
        if (atual.y > alturaPagina - MargemInferior)
            atual = {atual.pagina + 1, YContinuacao};
        resultado.append(atual);
    }
    return resultado;
}

void desenhar(TPrinter& printer, const QStringList& textos)
{
    TPrinterFont& fonte = printer.canvas().font();
    fonte.setName(QStringLiteral("Arial"));
    fonte.setSize(10);
    // The font keeps its height in device pixels as a negative count.
    const QList<Posicao> lugares = posicoes(-fonte.height(), printer.pageHeight());
    int pagina = 0;
    for (qsizetype i = 0; i < lugares.size() && i < textos.size(); ++i) {
        if (lugares[i].pagina != pagina) {
            printer.newPage();
            pagina = lugares[i].pagina;
        }
        fonte.setBold(i == 0);
        printer.canvas().textOut(X, lugares[i].y, textos[i]);
    }
}

} // namespace RelatorioCliente
