#include "varnook/routing/delegates/router_delegate.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QPointer>

#include "varnook/routing/testing/route_state_fixture.h"

namespace varnook::routing {
namespace {

class RouterDelegateTest : public RouteStateFixture {};

TEST_F(RouterDelegateTest, AsksForLoginAfterTheFirstFrameAndTheGuardDecides) {
  start(user(""));
  JxRouterDelegate delegate(routes);
  settle();
  // A signed-in user asking for login lands home.
  EXPECT_EQ(where(), "/ @0");
}

TEST_F(RouterDelegateTest, ANewAddressClosesDialogsOverThePageAndBackChangesNothing) {
  start(user(""));
  JxRouterDelegate delegate(routes);
  settle();
  QWidget page;
  page.show();
  auto* dialog = new QDialog(&page);
  dialog->setModal(true);
  dialog->show();
  QPointer<QDialog> open(dialog);
  ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));

  EXPECT_TRUE(delegate.popRoute());
  settle();
  EXPECT_TRUE(open && open->isVisible());
  EXPECT_EQ(where(), "/ @0");

  const auto entries = PlatformHistory::instance().entries().size();
  delegate.setNewRoutePath("/settings/profile");
  settle();
  EXPECT_TRUE(!open || !open->isVisible());
  EXPECT_EQ(where(), "/ > /settings/profile @1");
  // The platform already shows this address: no new history entry.
  EXPECT_EQ(PlatformHistory::instance().entries().size(), entries);
}

}  // namespace
}  // namespace varnook::routing
