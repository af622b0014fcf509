#pragma once

// A window created at start-up whose contents are built when first needed: before it first
// shows, or when code reaches one of its parts through a getter. Start-up then pays only for
// the window itself, its caption and size.
class DeferredBuild
{
public:
    virtual ~DeferredBuild() = default;

    // Builds the contents, once.
    void ensureBuilt() const
    {
        if (m_built)
            return;
        m_built = true;
        const_cast<DeferredBuild *>(this)->build();
    }
    bool isBuilt() const { return m_built; }

protected:
    virtual void build() = 0;
    // A part of the contents, built first if need be: `return part(m_grid);`.
    template <typename T> T *part(T *const &member) const
    {
        ensureBuilt();
        return member;
    }

private:
    mutable bool m_built = false;
};

// The window class `Base` (QDialog...) building its contents before it first shows.
template <typename Base> class Deferred : public Base, public DeferredBuild
{
public:
    using Base::Base;

    void setVisible(bool visible) override
    {
        if (visible)
            ensureBuilt();
        Base::setVisible(visible);
    }
};
