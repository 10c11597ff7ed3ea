#pragma once
// BaiduIPLocation: a diagnostic look-up of the city of the device's local address, asked of a map
// service's IP-location interface and only written to the log. It exists only when the settings give
// both the interface's address and the access key; the key travels in the request and nowhere else
// (never in a log line, an error line included).

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/json/JsonFields.h"

#include <string>

namespace Zanth::Net {

struct BaiduPoint {
    std::string x;
    std::string y;
    RB_JSON_FIELDS(x, y)
};

struct BaiduAddressDetail {
    std::string city;
    int city_code = 0;
    std::string district;
    std::string province;
    std::string street;
    std::string street_number;
    RB_JSON_FIELDS(city, city_code, district, province, street, street_number)
};

struct BaiduContent {
    std::string address;
    BaiduAddressDetail address_detail;
    BaiduPoint point;
    RB_JSON_FIELDS(address, address_detail, point)
};

/// The interface's answer.
struct ResponseBody {
    std::string address;
    BaiduContent content;
    int status = 0;
    RB_JSON_FIELDS(address, content, status)
};

class BaiduIPLocation : public engine::Component {
  public:
    static constexpr const char* kPath = "/location/ip";
    static constexpr const char* kFoundLine = "夭寿啦，调到地址啦！！！！！！";

    /// Editor texts; the look-up does not write them.
    std::string province;
    std::string city;
    /// The interface's base address, and the local address last asked about.
    std::string url;
    std::string ip;

    /// False (and nothing is added) unless both the address and the key are given.
    static bool Configure(engine::GameObject& host, const std::string& baseUrl, const std::string& accessKey);

    void Start() override;
    /// The device's first local IPv4 address (logged), or "" when it has none.
    static std::string GetIP();

  private:
    engine::Routine Lookup();
    std::string accessKey_;
};

}  // namespace Zanth::Net
