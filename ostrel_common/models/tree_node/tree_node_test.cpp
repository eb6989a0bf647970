#include "ostrel_common/models/tree_node/tree_node.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel_common {
namespace {

using Node = TreeNode<std::string>;

struct Tree {
  Node::Ptr root, a, b, a1, a2;
};

Tree build() {
  Tree t;
  t.root = Node::create({}, nullptr, "root");
  t.a = Node::create({}, t.root, "a");
  t.b = Node::create({}, t.root, "b");
  t.a1 = Node::create({}, t.a, "a1");
  t.a2 = Node::create({}, t.a, "x");
  t.root->addAll({t.a, t.b});
  t.a->addAll({t.a1, t.a2});
  return t;
}

TEST(TreeNodeTest, UidsAndClones) {
  EXPECT_NE(Node::create({}, nullptr, "x")->uid(), Node::create({}, nullptr, "x")->uid());
  const QUuid fixed = newRandomUuid();
  auto n = Node::create({}, nullptr, "x", fixed);
  EXPECT_EQ(n->uid(), fixed);
  auto t = build();
  auto clone = t.a->clone();
  EXPECT_EQ(clone->uid(), t.a->uid());
  EXPECT_EQ(*clone, *t.a);
  clone->add(Node::create({}, clone, "new"));
  EXPECT_EQ(t.a->children().size(), 2u);
  EXPECT_EQ(clone->children()[0], t.a1);  // child nodes are shared
}

TEST(TreeNodeTest, Siblings) {
  auto t = build();
  EXPECT_EQ(t.a->nextSibling(), t.b);
  EXPECT_EQ(t.b->nextSibling(), nullptr);
  EXPECT_EQ(t.root->nextSibling(), nullptr);
  auto stray = Node::create({}, t.root, "stray");
  EXPECT_EQ(stray->nextSibling(), nullptr);
}

TEST(TreeNodeTest, ReplaceChildByUid) {
  auto t = build();
  auto replacement = Node::create({}, t.a, "a1'", t.a1->uid());
  t.root->replaceChildWithNewData(replacement);
  EXPECT_EQ(t.a->children()[0], replacement);
  EXPECT_EQ(t.root->children()[0], t.a);
  auto before = t.root->clone();
  t.root->replaceChildWithNewData(Node::create({}, nullptr, "none"));
  EXPECT_EQ(*t.root, *before);
}

TEST(TreeNodeTest, Searches) {
  auto t = build();
  auto all = t.root->whereRecursively([](const Node&) { return true; });
  std::vector<std::string> order;
  for (const auto& n : all) order.push_back(n->data());
  EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "x", "b"}));
  std::vector<Node::Ptr> target{t.b};
  auto& same = t.root->whereRecursively([](const Node& n) { return n.data() == "x"; }, target);
  EXPECT_EQ(&same, &target);
  EXPECT_EQ(target.size(), 2u);

  // A direct child wins over a grandchild under an earlier child.
  t.b = Node::create({}, t.root, "x");
  t.root->children()[1] = t.b;
  EXPECT_EQ(t.root->firstWhereOrNull([](const Node& n) { return n.data() == "x"; }), t.b);
  EXPECT_EQ(t.root->firstWhereOrNull([](const Node& n) { return n.data() == "a1"; }), t.a1);
  EXPECT_EQ(t.root->firstWhereOrNull([](const Node& n) { return n.data() == "zz"; }), nullptr);
}

struct Obj {
  std::string name;
  std::vector<Obj> kids;
  bool operator==(const Obj&) const = default;
};

TEST(TreeNodeTest, FromObject) {
  const Obj root{"r", {{"c1", {}}, {"c2", {{"g", {}}}}}};
  auto kids = [](const Obj& o) { return o.kids; };
  auto node = TreeNode<Obj>::fromObject(kids, root);
  ASSERT_EQ(node->children().size(), 2u);
  EXPECT_EQ(node->children()[1]->children()[0]->data().name, "g");
  EXPECT_EQ(node->children()[1]->children()[0]->parent(), node->children()[1]);
  EXPECT_TRUE(TreeNode<Obj>::fromObject(kids, Obj{"l", {}})->children().empty());
}

}  // namespace
}  // namespace ostrel_common
