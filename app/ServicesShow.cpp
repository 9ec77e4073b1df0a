// The services' records, printed.
#include "app/ServicesShow.h"

#include <iostream>

#include "app/CommandLine.h"
#include "platform/services/ServiceRecords.h"
#include "platform/storage/Files.h"

namespace app {

// Settles which data folder to use, the one named by --data-dir or else the default one, and has
// ServiceRecords print it, turning its success into exit code 0 or 1.
int RunServicesShow(const SubcommandCall& call) {
    std::string dir;
    const auto& a = call.args;
    if (a.size() == 2 && a[0] == "--data-dir" && !a[1].empty()) {
        dir = a[1];
    } else if (!a.empty()) {
        // Words other than a complete pair end here, an empty DIR included.
        std::cerr << "mergelane: services show takes [--data-dir DIR]\n";
        return CommandLine::USAGE_ERROR;
    } else if (auto found = platform::Files::DataFolder()) {
        dir = *found;
    } else {
        std::cerr << "mergelane: no usable data folder\n";
        return 1;
    }
    return platform::ServiceRecords::Print(dir, std::cout, std::cerr) ? 0 : 1;
}

}  // namespace app
