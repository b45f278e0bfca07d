#pragma once
// Routes: what the version server answers on each path.
//   GET /                       the version check: the reply, with the chosen status, delay or silence
//   GET /build/<name>           the new build's bytes; "?cut=1" stops half-way through and hangs up
//   GET /store/apps/details     the app store's details page (any "id=")
//   GET /picture/<name>         the promotion banner's picture
// Every request is recorded in the log before it is answered.

#include "tools/version-server/DroppableServer.h"
#include "tools/version-server/RequestLog.h"
#include "tools/version-server/ServerContent.h"
#include "tools/version-server/ServerOptions.h"

// The server keeps references to all three; they must outlive it.
void AddRoutes(DroppableServer& server, const ServerOptions& options, const ServerContent& content,
               RequestLog& log);
