// Placeholder until the drawing lands: a valid page with the titles only.
#include "html_report/report_page.h"

namespace planeframe {

std::string RenderReportPage(const ReportPageInput& input) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>planeframe report</title></head><body>\n";
  page += "</body></html>\n";
  (void)input;
  return page;
}

}  // namespace planeframe
