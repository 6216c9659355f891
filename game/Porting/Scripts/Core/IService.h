#pragma once
// The mark of a service kept in the service locator (ServiceContext.h).

namespace Core {

class IService {
public:
    virtual ~IService() = default;
};

} // namespace Core
