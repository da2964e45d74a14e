#pragma once

#include "tools/common/Trabalho.h"

#include <QByteArray>

#include <optional>

struct LeituraDgr;

// The board's reads of its folder's files. Each passes FileAccessProbe
// first, so a test can see which thread touched the file system.

// The identity of the file at the native path, or nullopt when it is gone.
std::optional<Identidade> identidadeDe(const QByteArray& caminhoNativo);

// Reads the data file `nome` (native bytes, maybe with subfolders) under the
// folder `pasta` into a job; the jobs of one folder should be given the same
// `pasta`, whose bytes they then share. A file that cannot be read becomes a
// job with its reason. `leitura`, when given, gets what was read, for the
// board's cache.
Trabalho lerTrabalho(const QByteArray& pasta, const QByteArray& nome,
                     LeituraDgr* leitura = nullptr);

// Whether a version of a file may hide a rewrite of the same length: where
// the file system keeps times in whole seconds (sshfs, gvfs, a FAT disk), a
// file written at a whole second close to now may be written again within
// that second without any change that a stat shows. What was read of such a
// version is not known to be the file's last until it is read again later.
bool podeEsconderRegravacao(const Identidade& identidade);
