#pragma once
// ContentReset: the content tables and services as a fresh process has them, for tests that load content.
namespace gametest {

void ResetContent();

}  // namespace gametest
