// The support report: the log's upload to the report address.

#include "utils/Email.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Files.h"

#include <exception>

namespace hd {

namespace {

constexpr std::string_view NO_CONNECTION_KEY = "no_conn_label";

/// One upload under way: its request and its time limit. It ends with the first of the reply, the transfer error
/// and the time limit; the others then find it gone.
class ReportUpload : public pf::Object {
public:
    static pf::Ref<ReportUpload>& running()
    {
        static pf::Ref<ReportUpload> upload;
        return upload;
    }

    void start(const std::string& url)
    {
        std::string previous = pf::Files::readData(Log::OLD_FILE_NAME).value_or(std::string());
        pf::HttpFields fields = {{"log_old", std::move(previous)}, {"log", Log::getInstance().getLog()}};
        _request = pf::HttpClient::instance().postForm(url, fields, pf::weak(this, &ReportUpload::onResponse));
        _timer = pf::Timer::after(Log::REPORT_TIME_LIMIT_MS, pf::weak(this, &ReportUpload::onPingTimeout));
    }

    /// Ends the upload as a failure: the request and the time limit go, the toast shows and the overlay leaves.
    void fail()
    {
        end();
        ReportLinks::current().showCrossToast(LangManager::get(NO_CONNECTION_KEY));
        ReportLinks::current().hideWait();
    }

private:
    void onResponse(const pf::HttpResponse& response)
    {
        if (!response.ok()) {
            Log::add("errorSendMail e " + response.message);
            fail();
            return;
        }
        Log::add("[Log] TEST sendMail >>> ");
        end();
        ReportLinks::current().hideWait();
        Email::sendMail(response.body);
    }

    void onPingTimeout()
    {
        Log::add("Log sendReport onPingTimeout::");
        ReportLinks::current().trackError("server_response", "ping_timeout");
        fail();
    }

    /// Stops listening: a late reply or tick finds nothing to do.
    void end()
    {
        if (_timer) {
            _timer->stop();
        }
        if (_request) {
            _request->cancel();
        }
        _timer = nullptr;
        _request = nullptr;
        if (running().get() == this) {
            running() = nullptr;
        }
    }

    pf::Ref<pf::HttpRequest> _request;
    pf::Ref<pf::Timer> _timer;
};

} // namespace

void Log::sendReport()
{
    const std::string url = ReportLinks::current().reportUrl();
    if (url.empty()) {
        e("[Log] Connection.REPORT_URL == null");
        return;
    }
    if (ReportUpload::running()) {
        return;
    }
    ReportLinks::current().showWait();
    w("[Log] Sending report...");
    pf::Ref<ReportUpload> upload = pf::make<ReportUpload>();
    ReportUpload::running() = upload;
    try {
        upload->start(url);
    } catch (const std::exception&) {
        e("[Log] Sending report failed");
        upload->fail();
    }
}

} // namespace hd
