#pragma once
// Small vertex kinds for graph tests: a source block (output only), a station (input and
// output), a classifier (input, labelled outputs and a connection marker) and a sink (input only).
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "varnook/common/graph/graph_model.h"

namespace varnook::common::testing {

class NamedVertex : public Vertex {
 public:
  explicit NamedVertex(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool equals(const Vertex& other) const override {
    return typeid(other) == typeid(*this) && static_cast<const NamedVertex&>(other).name_ == name_;
  }
  std::size_t hashCode() const override { return std::hash<std::string>()(name_); }

 private:
  std::string name_;
};

class SourceBlock : public NamedVertex, public HasOutputPort {
 public:
  using NamedVertex::NamedVertex;
  const OutputPort& outputPort() const override { return out_; }

 private:
  OutputPort out_;
};

class Station : public NamedVertex, public HasInputPort, public HasOutputPort {
 public:
  using NamedVertex::NamedVertex;
  const InputPort& inputPort() const override { return in_; }
  const OutputPort& outputPort() const override { return out_; }

 private:
  InputPort in_;
  OutputPort out_;
};

class Classifier : public NamedVertex, public HasInputPort, public HasFewOutputPorts {
 public:
  Classifier(std::string name, const std::vector<std::string>& labels) : NamedVertex(std::move(name)) {
    for (const auto& l : labels) outs_.push_back(LabeledOutputPort(l));
  }
  const InputPort& inputPort() const override { return in_; }
  const std::vector<OutputPort>& outputPorts() const override { return outs_; }
  const ConnectionMarkerPort& connectionMarkerPort() const override { return marker_; }
  const OutputPort& port(std::size_t i) const { return outs_.at(i); }

 private:
  InputPort in_;
  std::vector<OutputPort> outs_;
  ConnectionMarkerPort marker_;
};

class Sink : public NamedVertex, public HasInputPort {
 public:
  using NamedVertex::NamedVertex;
  const InputPort& inputPort() const override { return in_; }

 private:
  InputPort in_;
};

template <typename From, typename To>
Connector connect(const From& from, const To& to) {
  return {to->inputPort(), from->outputPort()};
}

inline std::string nameOf(const VertexPtr& v) {
  if (const auto* n = dynamic_cast<const NamedVertex*>(v.get())) return n->name();
  return "*";
}

}  // namespace varnook::common::testing
