#pragma once

#include "service/content_service.h"

#include <QByteArray>
#include <QString>

// Readings that come from the program's content service are answered in-process, through the same
// routes and checks as over the wire.
namespace jm::cli {

inline ServiceReply askContentService(const QByteArray &method, const QByteArray &target,
                                      const QByteArray &body = {})
{
    static ContentService *service = [] {
        auto *s = new ContentService;
        registerAllPages(*s);
        return s;
    }();
    const auto parsed = ContentService::parse(method, target,
                                              "application/x-www-form-urlencoded", body);
    if (const auto *reply = std::get_if<ServiceReply>(&parsed))
        return *reply;
    return service->dispatch(std::get<ServiceRequest>(parsed));
}

} // namespace jm::cli
